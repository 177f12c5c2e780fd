/* The network library's peer channel: the game registers one listener record
 * and sends zero-terminated texts to the connected opponent; the library
 * delivers the opponent's texts on its own thread. */
#ifndef KXNETWORK_H
#define KXNETWORK_H

#ifdef __cplusplus
extern "C" {
#endif

/* The listener record: seven callback slots, read by the library for the rest
 * of the process (give it static storage). Address a slot by its index, never
 * by a byte offset (the offsets depend on the size of a pointer). */
enum {
    KX_LISTENER_SLOT_COUNT = 7,
    KX_SLOT_GAME_DATA_ARRIVED = 5 /* the sixth slot */
};

typedef void (*kx_listener_fn)(void);
/* The sixth slot's type: one received message, a zero-terminated text. */
typedef void (*kx_game_data_arrived_fn)(const char* message);

typedef struct GameListenerRecord {
    kx_listener_fn slots[KX_LISTENER_SLOT_COUNT]; /* unused slots are zero */
} GameListenerRecord;

/* Results of send_data_to_peer. */
enum {
    KX_SEND_OK = 0,
    KX_SEND_NO_PEER = -1,     /* no opponent connected */
    KX_SEND_BAD_HANDLE = -2,
    KX_SEND_BAD_ARGUMENT = -3, /* null data, negative or too large length */
    KX_SEND_FAILED = -4        /* the send queue is full (the opponent reads too slowly); nothing was queued */
};

/* The largest message, in bytes. */
#define KX_MAX_MESSAGE_BYTES (16 * 1024 * 1024)

/* The handle of the logged-in agent (one 32-bit word); ask before every use. */
int get_agent_handle(void);

/* Registers the record; its game_data_arrived slot is then called on the
 * library's thread for every message of the opponent. Returns 0, or
 * KX_SEND_BAD_HANDLE for another handle. */
int register_game_listener(int handle, const GameListenerRecord* record);

/* Sends length bytes as one message: the opponent gets all of them or none.
 * Never waits on the opponent: the message is queued and written by the
 * library's thread. Returns KX_SEND_OK when it was queued, otherwise one of the
 * failures above. A connection that breaks loses what was still queued. */
int send_data_to_peer(int handle, const void* data, int length);

static inline void kx_set_game_data_arrived(GameListenerRecord* record, kx_game_data_arrived_fn fn) {
    record->slots[KX_SLOT_GAME_DATA_ARRIVED] = (kx_listener_fn)fn;
}

static inline kx_game_data_arrived_fn kx_game_data_arrived(const GameListenerRecord* record) {
    return (kx_game_data_arrived_fn)record->slots[KX_SLOT_GAME_DATA_ARRIVED];
}

#ifdef __cplusplus
}
#endif

#endif /* KXNETWORK_H */
