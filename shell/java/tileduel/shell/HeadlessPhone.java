package tileduel.shell;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.nio.charset.StandardCharsets;

/**
 * The phone of the headless host: it answers the version check, completes a
 * social log-in with an authorization code, and keeps the connection to the
 * stand-in message server (log-in result, kick, log-out, system messages).
 * Everything else is answered as the scripted phone does.
 *
 * System properties: tileduel.phone.version (the version text, default "1.0"),
 * tileduel.phone.versionResult (the check's answer, default 0),
 * tileduel.phone.authCode (the authorization code, default "headless").
 */
public class HeadlessPhone extends ScriptedPhone {
    private final Object lock = new Object();
    private Socket socket;
    private OutputStream out;
    private volatile boolean loggedIn;

    private volatile VideoPhone video;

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
        Shell.setBehaviour(calls);
    }

    @Override
    public Object answer(Call call) {
        switch (call.method) {
        case "checkVersionWithHostName":
            fire("onCheckVersionResult", Integer.getInteger("tileduel.phone.versionResult", 0));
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
                    fire("onLoginMessage", code);
                } else if (line.equals("KICK")) {
                    loggedIn = false;
                    fire("onMessageServerKickoff");
                } else if (line.equals("BYE")) {
                    loggedIn = false;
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
            synchronized (lock) {
                if (socket == s) {
                    socket = null;
                    out = null;
                }
            }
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
