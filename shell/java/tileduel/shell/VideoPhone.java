package tileduel.shell;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;

/**
 * The phone's camera and video calls. It answers the game's call methods,
 * signals the other phone through a CallLink, reports the other side's
 * signals through the native callbacks (incoming, accepted, rejected,
 * connected, hung up) and, while the camera runs, a call is up or a recorded
 * opponent's video plays, delivers generated I420 frames of the own camera and
 * of the opponent, turned as a front camera delivers them. A call also ends
 * when the other phone vanishes ("lost") or this phone loses its connection.
 * Every other method goes to the phone behind it (by default the scripted phone).
 *
 * System property tileduel.phone.botVideoSeconds (or $TD_SHELL_BOT_VIDEO_SECONDS):
 * how long a recorded opponent's video plays before it reports its end
 * (default 20; negative: it never ends by itself).
 */
public class VideoPhone implements PhoneBehaviour {
    /** Where callbacks go: the game's natives on the shell thread, or a recorder. */
    public interface Callbacks {
        void fire(String name, Object... args);
    }

    public static final long FRAME_INTERVAL_MS = 66;

    /** Hears when a call comes up and when it is over (the network library follows the call). */
    public interface CallObserver {
        void connected(String peer);

        void ended();
    }

    private enum State { IDLE, CALLING, RINGING, CONNECTED }

    private final PhoneBehaviour behind;
    private final Callbacks callbacks;
    private volatile CallLink link;
    private String ownId;
    private String peer;
    private int callType;
    private State state = State.IDLE;
    private boolean camera;
    private int frame;
    private ScheduledExecutorService ticker;
    private ScheduledFuture<?> ticking;
    private volatile CallObserver observer;
    private String botVideo;    // the recorded video playing, or null
    private long botFramesLeft; // frames until its end; negative: no end
    private String shownOpponent; // whose picture the opponent's view shows now, or null
    private int shownFrame;

    /** The phone of a process: the scripted phone behind it, the game's natives, no link yet. */
    public VideoPhone() {
        this(Shell.scripted(), nativeCallbacks(), null);
    }

    /** The game's native callbacks, called on the shell thread. */
    public static Callbacks nativeCallbacks() {
        return (name, args) -> ShellThreads.post(() -> Natives.invoke(name, args));
    }

    public VideoPhone(PhoneBehaviour behind, Callbacks callbacks, CallLink link) {
        this.behind = behind;
        this.callbacks = callbacks;
        this.link = link;
    }

    public void setLink(CallLink l) {
        link = l;
    }

    public synchronized void setOwnId(String id) {
        ownId = id;
    }

    public synchronized String ownId() {
        return ownId;
    }

    public void setObserver(CallObserver o) {
        observer = o;
    }

    /** Whose picture the opponent's view shows (a user id or a video's URL) and its frame number; null when none. */
    public synchronized Object[] currentOpponentFrame() {
        return shownOpponent == null ? null : new Object[] {shownOpponent, shownFrame};
    }

    private void notifyConnected(String to) {
        CallObserver o = observer;
        if (o != null) o.connected(to);
    }

    private void notifyEnded(boolean wasConnected) {
        CallObserver o = observer;
        if (o != null && wasConnected) o.ended();
    }

    @Override
    public Object answer(Call call) {
        Object[] a = call.args;
        switch (call.method) {
        case "loginMessageServer":
            if (a.length > 0 && a[0] instanceof String) setOwnId((String) a[0]);
            return behind.answer(call);
        case "beginMedia": setCamera(true); return null;
        case "endMedia": setCamera(false); return null;
        case "gameCall":
        case "gameReCall": return callUp((String) a[0], (Integer) a[1]);
        case "gameCallAccept": accept((String) a[0], (Integer) a[1]); return null;
        case "gameCallReject": reject((String) a[0], (Integer) a[1]); return null;
        case "gameHangup": return hangUp((String) a[0], (Integer) a[1]);
        case "playBotVideo": playBotVideo(a.length > 0 ? (String) a[0] : null); return null;
        case "stopBotVideo": stopBotVideo(); return null;
        default: return behind.answer(call);
        }
    }

    // ---- the game's calls

    private boolean callUp(String to, int type) {
        synchronized (this) {
            if (ownId == null || to == null || state != State.IDLE || link == null) return false;
            peer = to;
            callType = type;
            state = State.CALLING;
        }
        link.send(to, ownId(), "call", type);
        return true;
    }

    private void accept(String caller, int type) {
        synchronized (this) {
            if (state != State.RINGING || !caller.equals(peer)) return;
            state = State.CONNECTED;
        }
        // The network library knows the opponent before the game hears of the call.
        notifyConnected(caller);
        link.send(caller, ownId(), "accept", type);
        callbacks.fire("onGameCallSuccess");
        updateTicker();
    }

    private void reject(String caller, int type) {
        synchronized (this) {
            if (state != State.RINGING || !caller.equals(peer)) return;
            state = State.IDLE;
            peer = null;
        }
        link.send(caller, ownId(), "reject", type);
    }

    private boolean hangUp(String to, int type) {
        boolean wasConnected;
        synchronized (this) {
            if (state == State.IDLE || !to.equals(peer)) return false;
            wasConnected = state == State.CONNECTED;
            state = State.IDLE;
            peer = null;
        }
        notifyEnded(wasConnected);
        // Only the other side hears that the call is over.
        link.send(to, ownId(), "hangup", type);
        updateTicker();
        return true;
    }

    // ---- the other phone's signals

    public void receive(String from, String signal, int type) {
        switch (signal) {
        case "call": {
            boolean busy;
            synchronized (this) {
                busy = state != State.IDLE;
                if (!busy) {
                    peer = from;
                    callType = type;
                    state = State.RINGING;
                }
            }
            if (busy) {
                link.send(from, ownId(), "reject", type);
            } else {
                callbacks.fire("onGameCallIncoming", from, type);
            }
            break;
        }
        case "accept":
            synchronized (this) {
                if (state != State.CALLING || !from.equals(peer)) return;
                state = State.CONNECTED;
            }
            notifyConnected(from);
            callbacks.fire("onGameCallAccept");
            callbacks.fire("onGameCallSuccess");
            updateTicker();
            break;
        case "reject":
            synchronized (this) {
                if (state != State.CALLING || !from.equals(peer)) return;
                state = State.IDLE;
                peer = null;
            }
            callbacks.fire("onGameCallReject");
            break;
        case "hangup":
        case "lost":
            // "lost": the other phone vanished; its call ends as a hang-up does.
            endCall(from);
            break;
        default:
            break;
        }
    }

    /** This phone lost its connection to the message server: a call it had is over. */
    public void connectionLost() {
        endCall(null);
    }

    /** Ends the call (with that user only, unless null) and tells the game it was hung up. */
    private void endCall(String with) {
        boolean wasConnected;
        synchronized (this) {
            if (state == State.IDLE || (with != null && !with.equals(peer))) return;
            wasConnected = state == State.CONNECTED;
            state = State.IDLE;
            peer = null;
        }
        notifyEnded(wasConnected);
        callbacks.fire("onGameCallHangup");
        updateTicker();
    }

    // ---- the recorded opponent's video

    static long botVideoFrames() {
        String text = System.getProperty("tileduel.phone.botVideoSeconds", System.getenv("TD_SHELL_BOT_VIDEO_SECONDS"));
        double seconds = 20;
        try {
            if (text != null) seconds = Double.parseDouble(text.trim());
        } catch (NumberFormatException e) {
            // the default
        }
        return seconds < 0 ? -1 : Math.max(1, Math.round(seconds * 1000 / FRAME_INTERVAL_MS));
    }

    private void playBotVideo(String url) {
        synchronized (this) {
            botVideo = url == null ? "" : url;
            botFramesLeft = botVideoFrames();
        }
        updateTicker();
    }

    private void stopBotVideo() {
        synchronized (this) {
            botVideo = null;
        }
        updateTicker();
    }

    // ---- camera frames

    private void setCamera(boolean on) {
        synchronized (this) {
            camera = on;
        }
        updateTicker();
    }

    private synchronized void updateTicker() {
        boolean wanted = camera || state == State.CONNECTED || botVideo != null;
        if (!wanted) shownOpponent = null;
        if (wanted && ticking == null) {
            if (ticker == null) {
                ticker = Executors.newSingleThreadScheduledExecutor(r -> {
                    Thread t = new Thread(r, "camera");
                    t.setDaemon(true);
                    return t;
                });
            }
            ticking = ticker.scheduleAtFixedRate(this::deliverFrames, 0, FRAME_INTERVAL_MS, TimeUnit.MILLISECONDS);
        } else if (!wanted && ticking != null) {
            ticking.cancel(false);
            ticking = null;
        }
    }

    private void deliverFrames() {
        boolean own;
        String other;
        int n;
        String self;
        boolean botEnded = false;
        synchronized (this) {
            own = camera;
            other = state == State.CONNECTED ? peer : botVideo;
            n = frame++;
            self = ownId;
            if (other != null && state != State.CONNECTED && botFramesLeft > 0 && --botFramesLeft == 0) {
                botVideo = null;
                botEnded = true;
            }
            shownOpponent = other;
            shownFrame = n;
        }
        int w = CameraFrames.WIDTH;
        int h = CameraFrames.HEIGHT;
        if (own) {
            callbacks.fire("onSelfVideoData", CameraFrames.sensorI420(w, h, CameraFrames.OWN_ROTATION, n,
                           CameraFrames.tintOf(self)), w, h, CameraFrames.OWN_ROTATION, false);
        }
        if (other != null) {
            callbacks.fire("onPeerVideoData", CameraFrames.sensorI420(w, h, CameraFrames.PEER_ROTATION, n,
                           CameraFrames.tintOf(other)), w, h, CameraFrames.PEER_ROTATION, false);
        }
        if (botEnded) {
            callbacks.fire("onBotVideoDidEnd");
            updateTicker();
        }
    }

    /** Stops the frames for good. */
    public synchronized void shutdown() {
        if (ticking != null) ticking.cancel(false);
        ticking = null;
        if (ticker != null) ticker.shutdownNow();
        ticker = null;
    }

    // ---- several phones in one JVM, for native tests (plain static methods for JNI)

    private static final LocalSwitchboard testBoard = new LocalSwitchboard();
    private static final Map<String, VideoPhone> testPhones = new HashMap<>();
    private static final Map<String, List<String>> testEvents = new HashMap<>();

    public static void testReset() {
        synchronized (testPhones) {
            for (VideoPhone p : testPhones.values()) p.shutdown();
            testPhones.clear();
            testEvents.clear();
            testPhones.notifyAll();
        }
        testBoard.clear();
    }

    /** A phone of that user on the JVM's switchboard whose callbacks are recorded. */
    public static void testPhone(String id) {
        List<String> events = new ArrayList<>();
        VideoPhone p = new VideoPhone(new ScriptedPhone(), (name, args) -> {
            StringBuilder line = new StringBuilder(name);
            for (Object o : args) {
                line.append(' ').append(o instanceof byte[] ? ((byte[]) o).length + "B" : String.valueOf(o));
            }
            synchronized (testPhones) {
                events.add(line.toString());
                testPhones.notifyAll();
            }
        }, testBoard);
        p.setOwnId(id);
        p.setObserver(new CallObserver() {
            @Override
            public void connected(String peer) {
                record("callUp " + peer);
            }

            @Override
            public void ended() {
                record("callDown");
            }

            private void record(String line) {
                synchronized (testPhones) {
                    events.add(line);
                    testPhones.notifyAll();
                }
            }
        });
        synchronized (testPhones) {
            testPhones.put(id, p);
            testEvents.put(id, events);
        }
        testBoard.register(id, p);
    }

    /** The game of that phone calls a shell method with a user id and a call type, or with no argument. */
    public static boolean testCall(String id, String method, String userId, int type) {
        VideoPhone p;
        synchronized (testPhones) {
            p = testPhones.get(id);
        }
        if (p == null) return false;
        Object[] args = userId == null ? new Object[0] : new Object[] {userId, type};
        String sig = userId == null ? "()V" : "(Ljava/lang/String;I)Z";
        Object answer = p.answer(new Call("me/pindroke/brindolay/GameHelper", method, sig, args));
        return answer instanceof Boolean && (Boolean) answer;
    }

    /** A signal from one user reaches the phone of another through the switchboard (as the message server would). */
    public static void testSignal(String to, String from, String signal, int type) {
        testBoard.send(to, from, signal, type);
    }

    /** The phone's connection to the message server dropped. */
    public static void testConnectionLost(String id) {
        VideoPhone p;
        synchronized (testPhones) {
            p = testPhones.get(id);
        }
        if (p != null) p.connectionLost();
    }

    /** Waits (bounded) until the phone has reported a callback line starting with prefix. */
    public static boolean testAwait(String id, String prefix, long timeoutMs) throws InterruptedException {
        long end = System.currentTimeMillis() + timeoutMs;
        synchronized (testPhones) {
            while (true) {
                List<String> events = testEvents.get(id);
                if (events != null) {
                    for (String e : events) {
                        if (e.startsWith(prefix)) return true;
                    }
                }
                long left = end - System.currentTimeMillis();
                if (left <= 0) return false;
                testPhones.wait(left);
            }
        }
    }

    /** The phone's callback lines so far, frames left out, one per line. */
    public static String testEvents(String id) {
        StringBuilder out = new StringBuilder();
        synchronized (testPhones) {
            for (String e : testEvents.getOrDefault(id, List.of())) {
                if (e.startsWith("onSelfVideoData") || e.startsWith("onPeerVideoData")) continue;
                out.append(e).append('\n');
            }
        }
        return out.toString();
    }
}
