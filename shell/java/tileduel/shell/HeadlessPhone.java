package tileduel.shell;

import java.awt.image.BufferedImage;
import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import javax.imageio.ImageIO;

/**
 * The phone of the headless host: it answers the version check, completes a
 * social log-in with an authorization code, and keeps the connection to the
 * stand-in message server (log-in result, kick, log-out, system messages).
 * Everything else is answered as the scripted phone does.
 *
 * When its connection to the message server drops, a call it had ends and it
 * reports the disconnect. The network library hears of every call that comes
 * up or ends (PeerAgent). Screenshots live in the writable folder: the
 * opponent-frame call saves the opponent's current picture there as a PNG.
 *
 * System properties (each also read from the environment variable named):
 * tileduel.phone.version (the version text, default "1.0"),
 * tileduel.phone.versionResult, $TD_SHELL_VERSION_RESULT (the check's answer, default 0),
 * tileduel.phone.authCode (the authorization code, default "headless"),
 * tileduel.phone.writableDir, $TD_WRITABLE_DIR (where screenshots go; default the temporary folder).
 */
public class HeadlessPhone extends ScriptedPhone {
    private final Object lock = new Object();
    private Socket socket;
    private OutputStream out;
    private volatile boolean loggedIn;
    private volatile boolean closing;

    private volatile VideoPhone video;
    // The log-in of the message server, for the network library's relay.
    private volatile String serverAddress;
    private volatile String userId;
    private volatile String session;

    /**
     * Makes this the phone of the shell (called by the native host), with its
     * camera and video calls in front; the calls are signalled through the
     * message server as "CALL <user> <signal> <call type>" lines.
     */
    public static void install() {
        HeadlessPhone phone = new HeadlessPhone();
        VideoPhone calls = new VideoPhone(phone, VideoPhone.nativeCallbacks(),
                                          (to, from, signal, type) -> phone.send("CALL " + to + " " + signal + " " + type));
        phone.video = calls;
        calls.setObserver(new VideoPhone.CallObserver() {
            @Override
            public void connected(String peer) {
                PeerAgent.connected(phone.serverAddress, phone.userId, phone.session, peer);
            }

            @Override
            public void ended() {
                PeerAgent.ended();
            }
        });
        Shell.setBehaviour(calls);
        installed = phone;
    }

    private static volatile HeadlessPhone installed;

    /**
     * The process ends (the game asked to end it after an update was opened):
     * the camera stops, the message server connection closes without a report,
     * and the shell's thread stops. True when every thread stopped in time.
     */
    public static boolean shutdown() {
        HeadlessPhone phone = installed;
        if (phone != null) {
            VideoPhone v = phone.video;
            if (v != null) {
                v.setObserver(null);
                v.shutdown();
            }
            phone.closing = true;
            synchronized (phone.lock) {
                try {
                    if (phone.socket != null) phone.socket.close();
                } catch (IOException ignored) {
                    // closing anyway
                }
            }
        }
        return ShellThreads.shutdown(5000);
    }

    /** A setting from the system property, else the environment variable, else the default. */
    static String setting(String property, String environment, String fallback) {
        String v = System.getProperty(property);
        if (v == null && environment != null) v = System.getenv(environment);
        return v == null ? fallback : v;
    }

    static int versionResult() {
        try {
            return Integer.parseInt(setting("tileduel.phone.versionResult", "TD_SHELL_VERSION_RESULT", "0").trim());
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    @Override
    public Object answer(Call call) {
        switch (call.method) {
        case "checkVersionWithHostName":
            fire("onCheckVersionResult", versionResult());
            return null;
        case "getShotPathWithName":
            return shotPath((String) call.args[0]);
        case "getPeerFrame":
            return savePeerFrame((String) call.args[1]);
        case "shareRecordShot":
            share((String) call.args[0]);
            return null;
        case "getCurrentVersion":
            return System.getProperty("tileduel.phone.version", "1.0");
        case "facebookLogin": return socialLogin(13);
        case "qqLogin": return socialLogin(11);
        case "weChatLogin": return socialLogin(10);
        case "loginMessageServer":
            return connect((String) call.args[0], (String) call.args[1], (String) call.args[2], (String) call.args[3],
                           (String) call.args[4]);
        case "isMessageServerLogin":
            return loggedIn;
        case "logoutMessageServer":
            send("LOGOUT");
            return null;
        default:
            return super.answer(call);
        }
    }

    private Object socialLogin(int provider) {
        fire("onSocialAuth", 0, System.getProperty("tileduel.phone.authCode", "headless"), provider);
        return null;
    }

    /** The writable folder, ending in a separator. */
    static String writableDir() {
        String dir = setting("tileduel.phone.writableDir", "TD_WRITABLE_DIR", System.getProperty("java.io.tmpdir"));
        return dir.endsWith(File.separator) ? dir : dir + File.separator;
    }

    /** A screenshot's full path: a plain file name in the writable folder; "" for any other name. */
    static String shotPath(String name) {
        if (name == null || name.isEmpty() || name.equals(".") || name.equals("..") || name.contains("/")
            || name.indexOf('\0') >= 0) {
            return "";
        }
        return writableDir() + name;
    }

    /** Saves the picture the opponent's view shows now under the screenshot name; false when none is shown. */
    private boolean savePeerFrame(String name) {
        VideoPhone v = video;
        Object[] shown = v == null ? null : v.currentOpponentFrame();
        String path = shotPath(name);
        if (shown == null || path.isEmpty()) return false;
        return writePng(path, 240, 320, (Integer) shown[1], CameraFrames.tintOf((String) shown[0]));
    }

    /** The upright generated picture as a PNG, written under a temporary name and renamed into place. */
    static boolean writePng(String path, int w, int h, int frame, int tint) {
        Path target = Paths.get(path);
        BufferedImage image = new BufferedImage(w, h, BufferedImage.TYPE_INT_RGB);
        image.setRGB(0, 0, w, h, CameraFrames.uprightRgb(w, h, frame, tint), 0, w);
        Path temp = null;
        try {
            Path dir = target.toAbsolutePath().getParent();
            Files.createDirectories(dir);
            temp = Files.createTempFile(dir, ".shot", ".tmp");
            if (!ImageIO.write(image, "png", temp.toFile())) return false;
            Files.move(temp, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            temp = null;
            return true;
        } catch (IOException | RuntimeException e) {
            return false;
        } finally {
            if (temp != null) {
                try {
                    Files.deleteIfExists(temp);
                } catch (IOException ignored) {
                    // best effort
                }
            }
        }
    }

    private static void share(String path) {
        System.out.println("shareRecordShot:" + path);
        System.out.flush();
    }

    private static void fire(String callback, Object... args) {
        ShellThreads.post(() -> Natives.invoke(callback, args));
    }

    /** The address is the game's one-element JSON array text, ["host:port"]. */
    static InetSocketAddress parseAddress(String text) {
        String t = text == null ? "" : text.trim();
        if (t.startsWith("[")) t = t.substring(1);
        if (t.endsWith("]")) t = t.substring(0, t.length() - 1);
        t = t.trim();
        if (t.startsWith("\"")) t = t.substring(1);
        if (t.endsWith("\"")) t = t.substring(0, t.length() - 1);
        int colon = t.lastIndexOf(':');
        if (colon <= 0) return null;
        try {
            return new InetSocketAddress(t.substring(0, colon), Integer.parseInt(t.substring(colon + 1)));
        } catch (IllegalArgumentException e) {
            return null;
        }
    }

    private boolean connect(String userId, String session, String server, String region, String country) {
        InetSocketAddress address = parseAddress(server);
        if (address == null) {
            fire("onLoginMessage", 1);
            return false;
        }
        serverAddress = address.getHostString() + ":" + address.getPort();
        this.userId = userId;
        this.session = session;
        Thread reader = new Thread(() -> run(address, "LOGIN " + userId + " " + session + " " + region + " " + country),
                                   "message-server");
        reader.setDaemon(true);
        reader.start();
        return true;
    }

    void send(String line) {
        synchronized (lock) {
            if (out == null) return;
            try {
                out.write((line + "\n").getBytes(StandardCharsets.UTF_8));
                out.flush();
            } catch (IOException e) {
                // The reader sees the broken connection.
            }
        }
    }

    private void run(InetSocketAddress address, String login) {
        Socket s = new Socket();
        boolean accepted = false;
        boolean bye = false;
        try {
            s.connect(address, 10000);
            synchronized (lock) {
                if (socket != null) socket.close();
                socket = s;
                out = s.getOutputStream();
            }
            send(login);
            BufferedReader in = new BufferedReader(new InputStreamReader(s.getInputStream(), StandardCharsets.UTF_8));
            for (String line; (line = in.readLine()) != null;) {
                if (line.startsWith("RESULT ")) {
                    int code = parseCode(line.substring(7));
                    loggedIn = code == 0;
                    accepted = accepted || loggedIn;
                    fire("onLoginMessage", code);
                } else if (line.equals("KICK")) {
                    loggedIn = false;
                    fire("onMessageServerKickoff");
                } else if (line.equals("BYE")) {
                    loggedIn = false;
                    bye = true;
                    fire("onMessageServerDisconnetSucess");
                } else if (line.startsWith("SYS ")) {
                    fire("onSystemMessage", line.substring(4));
                } else if (line.startsWith("CALL ")) {
                    receiveCall(line.substring(5));
                }
            }
        } catch (IOException e) {
            if (!loggedIn) fire("onLoginMessage", 1);
        } finally {
            loggedIn = false;
            boolean current;
            synchronized (lock) {
                current = socket == s;
                if (current) {
                    socket = null;
                    out = null;
                }
            }
            // The connection is gone (not replaced by a newer one): so is a call made through it.
            VideoPhone v = video;
            if (current && accepted && !closing && v != null) v.connectionLost();
            if (current && accepted && !bye && !closing) fire("onMessageServerDisconnetSucess");
            try {
                s.close();
            } catch (IOException ignored) {
                // closing anyway
            }
        }
    }

    /** "<from> <signal> <call type>" of the other phone. */
    private void receiveCall(String text) {
        String[] parts = text.split(" ");
        VideoPhone v = video;
        if (parts.length != 3 || v == null) return;
        try {
            v.receive(parts[0], parts[1], Integer.parseInt(parts[2]));
        } catch (NumberFormatException e) {
            // not a call line of ours
        }
    }

    private static int parseCode(String text) {
        try {
            return Integer.parseInt(text.trim());
        } catch (NumberFormatException e) {
            return 1;
        }
    }
}
