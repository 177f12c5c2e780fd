#pragma once
// Reports a player. It has no completion: the creator autoreleases it right
// after report(), and the answer is never read.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>


class KxReportRequest : public engine::Ref {
public:
    KxReportRequest() = default;

    // GET "/api/game/report_offence?appId=3100&uid=<user id>&desc=<reason>".
    void report(const std::string& userId, const std::string& reason);

protected:
    ~KxReportRequest() override = default;
};
