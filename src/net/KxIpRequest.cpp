/*
 * Fetches the IP lookup and fills the shared place card straight from the JSON answer. The card is
 * the only result: a failed lookup leaves it untouched and is not reported.
 */
#include "src/net/KxIpRequest.h"

#include "engine/data/Json.h"
#include "src/data/KxClearData.h"
#include "src/data/KxUserAddressData.h"
#include "src/net/KxServerSettings.h"

void KxIpRequest::getIp() {
    kxnet::send(kIpLookupUrl(), kxnet::Method::Get, {}, kxnet::FourthHeader::RegionCode,
                [this](engine::HttpClient* c, engine::HttpResponse* r) { onRequestComplete(c, r); });
}

void KxIpRequest::onRequestComplete(engine::HttpClient*, engine::HttpResponse* response) {
    kxnet::Outcome o = kxnet::outcomeOf(response, "");
    if (o.result == 0) {
        KxUserAddress& place = KxUserAddressData::getInstance()->getSelfAddress();
        const KxUser& stored = KxClearData::instance()->getUserSelf();
        // Nickname and sex are written before the answer is parsed, so they are refreshed even
        // when it holds no usable "info" array; the place fields then keep their old values.
        place.userName = stored.nickName;
        place.sex = stored.sex;
        const engine::Value root = engine::Json::parse(o.text);
        const engine::Value& info = root["info"];
        if (info.isArray() && info.size() > 0) {
            // A first element that is no object reads as empty texts and 0.0; an
            // integer coordinate (no fraction) reads as 0.0 too.
            const engine::Value& first = info.at(0);
            place.country = first["country"].asString();
            place.city = first["city"].asString();
            place.ip = first["ip"].asString();
            place.latitude = first["lat"].asDouble();
            place.longitude = first["lon"].asDouble();
        }
    }
    // Runs after success and failure alike, ending the creator's reference.
    release();
}
