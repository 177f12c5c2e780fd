/* Settings and test mode of the stand-in network library (not part of the
 * phone's library; the game's code never calls these).
 *
 * The opponent is the other end of the current video call: the stand-in shell
 * tells the library about the call (kxnet_set_call, or the shell's PeerAgent
 * natives), and the library joins the opponent's library through the message
 * server's relay (a "PEER <user> <session> <peer>" line answered by "OK", then
 * the messages both ways). Sends made while the call is up are queued and
 * written by the library's thread once the relay has joined the two.
 *
 * Fixed endpoints, read when the library starts (its first call), override the call:
 *   KXNET_LISTEN=host:port   accept one opponent on this address (port 0: any free port)
 *   KXNET_CONNECT=host:port  connect to the opponent there, retrying until it answers
 * Two processes on one machine: one listens, the other connects, both on loopback.
 * Messages travel as a 4-byte big-endian length followed by the bytes.
 *
 *   KXNET_DROP_SENT=text|text...  sent messages holding one of the texts are dropped
 *                            (reported as sent; the opponent never gets them)
 *
 * Test mode: no sockets. Sent messages are kept for the test to read, and
 * injected ones are delivered on the library's thread as if the opponent sent them. */
#ifndef KXNETWORK_TEST_H
#define KXNETWORK_TEST_H

#ifdef __cplusplus
extern "C" {
#endif

/* Before the first use (or after kxnet_shutdown): endpoints in place of the
 * environment; a null or empty text means none. */
void kxnet_set_endpoints(const char* listen, const char* connect);
/* The call's other end: the message server ("host:port"), the own user id and
 * session, and the opponent's user id. A null server ends the call: what is
 * still queued is written (for up to two seconds), then the relay closes.
 * Ignored with fixed endpoints. Starts the library. */
void kxnet_set_call(const char* server, const char* user, const char* session, const char* peer);
/* The port the library listens on, -1 when it does not listen. Starts the library. */
int kxnet_listen_port(void);
int kxnet_is_connected(void);
/* Waits until an opponent is connected; 1 when one is, 0 after timeout_ms. */
int kxnet_wait_connected(int timeout_ms);
/* The most bytes (message lengths plus 4 each) waiting to be written; a send
 * that would pass it is refused with KX_SEND_FAILED. Default 64 MiB. */
void kxnet_set_send_queue_limit(int bytes);
/* Bytes queued and not yet written. */
int kxnet_queued_bytes(void);
/* Waits until everything queued has been written to the connection (or was
 * lost with it); 1 then, 0 after timeout_ms. */
int kxnet_wait_sent(int timeout_ms);
/* In place of KXNET_DROP_SENT ("" or null: drop nothing). */
void kxnet_set_drop_sent(const char* texts);
/* Messages dropped so far. */
int kxnet_dropped_count(void);
/* Stops the thread, closes the sockets, forgets the listener, the settings and
 * the test mode; the next call starts the library afresh. */
void kxnet_shutdown(void);

/* Test mode, chosen before the first use (or after kxnet_shutdown). */
void kxnet_test_mode(int on);
void kxnet_test_set_connected(int connected);
/* Queues a received message; it is delivered on the library's thread once a listener is registered. */
int kxnet_test_inject(const void* data, int length);
/* 1 when every injected message has been delivered (and its callback returned), 0 after timeout_ms. */
int kxnet_test_wait_delivered(int timeout_ms);
int kxnet_test_sent_count(void);
/* Removes the oldest sent message, copies up to capacity bytes of it and
 * returns its whole length; -1 when nothing was sent. */
int kxnet_test_take_sent(void* buffer, int capacity);

#ifdef __cplusplus
}
#endif

#endif /* KXNETWORK_TEST_H */
