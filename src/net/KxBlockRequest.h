#pragma once
// Blocks a player. It has no completion: the creator autoreleases it right
// after block(), and the answer is never read.
#include "engine/base/Ref.h"
#include "src/net/KxRequestFrame.h"

#include <cstdint>
#include <string>


class KxBlockRequest : public engine::Ref {
public:
    KxBlockRequest() = default;

    // POST "/api/user/conversation/add" with "entity_id=<user id>&type=2".
    void block(const std::string& userId);

protected:
    ~KxBlockRequest() override = default;
};
