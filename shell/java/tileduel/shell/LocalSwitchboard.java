package tileduel.shell;

import java.util.HashMap;
import java.util.Map;

/** Connects the video phones of one JVM by user id. */
public final class LocalSwitchboard implements CallLink {
    private final Map<String, VideoPhone> phones = new HashMap<>();

    public synchronized void register(String userId, VideoPhone phone) {
        phones.put(userId, phone);
    }

    public synchronized void clear() {
        phones.clear();
    }

    @Override
    public void send(String to, String from, String signal, int callType) {
        VideoPhone target;
        synchronized (this) {
            target = phones.get(to);
        }
        // A signal to nobody is lost, as the message server drops it for an absent user.
        if (target != null) target.receive(from, signal, callType);
    }
}
