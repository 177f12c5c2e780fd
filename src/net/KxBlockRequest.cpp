/*
 * Posts one form naming the user and passes no completion, so success and failure look alike here.
 */
#include "src/net/KxBlockRequest.h"

#include "src/net/KxServerSettings.h"

void KxBlockRequest::block(const std::string& userId) {
    kxnet::send(kGameApiHost() + "/api/user/conversation/add", kxnet::Method::Post,
                kxnet::formText({{"entity_id", userId}, {"type", "2"}}), kxnet::FourthHeader::RegionCode, nullptr);
}
