#pragma once
// One shell event, queued by shell threads and handled on the main thread.
#include <cstdint>
#include <string>

// Values of GameEvent::type; any other value is taken from the queue and dropped.
enum GameEventType : std::int32_t {
    SystemMessage = 1,
    MessageServerKick = 2,
    GameCallSuccess = 3,
    GameCallOver = 4,
    PeerVideoDataComing = 5,
    AppResumeActive = 6,
    LoginMessageServer = 7,
    MessageServerDisconnectSuccess = 8,
    BotVideoDidEnd = 9,
    SocialAuth = 10,
    CheckVersionResult = 11,
    GameCallAccept = 12,
    GameCallReject = 13,
    GameCallIncoming = 14,
};

struct GameEvent {
    std::int32_t type = 0;
    std::int32_t intArg1 = 0;  // result code or call type, by type
    std::int32_t intArg2 = 0;  // the social log-in provider (SocialAuth only)
    std::string strArg1;       // message, authorization code or caller id, by type
};
