package tileduel.shell;

import java.nio.charset.StandardCharsets;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The phone of the tests: answers set per method name (they stay until reset),
 * queued answers (each used by one call, before the standing answer), and reactions, native callbacks that a method's call fires on a shell thread.
 * Unscripted methods answer false or the empty text; "stringUTF" decodes its
 * bytes as UTF-8, as the phone's does.
 */
public class ScriptedPhone implements PhoneBehaviour {
    private final Map<String, Object> answers = new HashMap<>();
    private final Map<String, Deque<Object>> queued = new HashMap<>();
    private final Map<String, List<Reaction>> reactions = new HashMap<>();

    private static final Object NULL = new Object();  // a queued null answer

    private static final class Reaction {
        final String callback;
        final Object[] args;

        Reaction(String callback, Object[] args) {
            this.callback = callback;
            this.args = args.clone();
        }
    }

    public synchronized void setAnswer(String method, Object answer) {
        answers.put(method, answer);
    }

    public synchronized void queue(String method, Object answer) {
        queued.computeIfAbsent(method, k -> new ArrayDeque<>()).addLast(answer == null ? NULL : answer);
    }

    public synchronized void react(String method, String callback, Object[] args) {
        reactions.computeIfAbsent(method, k -> new ArrayList<>()).add(new Reaction(callback, args));
    }

    public synchronized void clear() {
        answers.clear();
        queued.clear();
        reactions.clear();
    }

    @Override
    public Object answer(Call call) {
        Object answer;
        List<Reaction> fired;
        synchronized (this) {
            Deque<Object> next = queued.get(call.method);
            if (next != null && !next.isEmpty()) {
                answer = next.removeFirst();
                if (answer == NULL) answer = null;
            } else {
                answer = answers.containsKey(call.method) ? answers.get(call.method) : defaultAnswer(call);
            }
            fired = new ArrayList<>(reactions.getOrDefault(call.method, List.of()));
        }
        for (Reaction r : fired) {
            ShellThreads.post(() -> Natives.invoke(r.callback, r.args));
        }
        return answer;
    }

    protected Object defaultAnswer(Call call) {
        if (call.method.equals("stringUTF") && call.args.length == 1 && call.args[0] instanceof byte[]) {
            return new String((byte[]) call.args[0], StandardCharsets.UTF_8);
        }
        switch (call.resultKind()) {
        case 'Z': return Boolean.FALSE;
        case 'L': return "";
        default: return null;
        }
    }
}
