/*
 * Sends the report as a GET whose query string is built by the form encoder; the body stays empty.
 */
#include "src/net/KxReportRequest.h"

#include "src/net/KxServerSettings.h"

void KxReportRequest::report(const std::string& userId, const std::string& reason) {
    std::string url = kGameApiHost() + "/api/game/report_offence?" +
                      kxnet::formText({{"appId", kAppId}, {"uid", userId}, {"desc", reason}});
    kxnet::send(url, kxnet::Method::Get, {}, kxnet::FourthHeader::RegionCode, nullptr);
}
