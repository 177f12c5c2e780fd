/*
 * Holds the process's one link set, built on first use.
 */
#include "src/data/KxModuleLinks.h"

KxModuleLinks& KxModuleLinks::get() {
    static KxModuleLinks links;
    return links;
}
