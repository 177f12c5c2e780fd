package tileduel.shell;

/**
 * Tells the network library which call it serves: the message server that
 * relays it, the own user and session, and the user on the other end. The
 * natives live in the network library, which the game's library brings into
 * the process; without it (shell tests) the reports go nowhere.
 */
public final class PeerAgent {
    private static volatile boolean missing;

    private PeerAgent() {}

    private static native void callUp(String server, String user, String session, String peer);

    private static native void callDown();

    /** The call with peer is up. */
    public static void connected(String server, String user, String session, String peer) {
        if (missing || server == null || user == null || peer == null) return;
        try {
            callUp(server, user, session == null ? "" : session, peer);
        } catch (UnsatisfiedLinkError e) {
            missing = true;
        }
    }

    /** The call is over. */
    public static void ended() {
        if (missing) return;
        try {
            callDown();
        } catch (UnsatisfiedLinkError e) {
            missing = true;
        }
    }
}
