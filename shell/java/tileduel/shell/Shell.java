package tileduel.shell;

import java.util.ArrayList;
import java.util.List;

/**
 * The core of the stand-in shell: every shell method lands here, is recorded
 * and is answered by the current phone behaviour.
 */
public final class Shell {
    /** System property: absolute path of the game's library, loaded when GameHelper is first used. */
    public static final String LIBRARY_PROPERTY = "tileduel.nativeLibrary";

    private static final List<Call> calls = new ArrayList<>();
    private static final ScriptedPhone scripted = new ScriptedPhone();
    private static volatile PhoneBehaviour behaviour = scripted;

    private Shell() {}

    public static void setBehaviour(PhoneBehaviour b) {
        behaviour = b == null ? scripted : b;
    }

    public static PhoneBehaviour behaviour() {
        return behaviour;
    }

    /** The scripted phone (the behaviour unless another was set). */
    public static ScriptedPhone scripted() {
        return scripted;
    }

    public static void run(String cls, String method, String signature, Object... args) {
        call(cls, method, signature, args);
    }

    public static boolean bool(String cls, String method, String signature, Object... args) {
        Object answer = call(cls, method, signature, args);
        return answer instanceof Boolean && (Boolean) answer;
    }

    public static String text(String cls, String method, String signature, Object... args) {
        Object answer = call(cls, method, signature, args);
        return answer == null ? null : answer.toString();
    }

    private static Object call(String cls, String method, String signature, Object[] args) {
        Call c = new Call(cls, method, signature, args);
        synchronized (calls) {
            calls.add(c);
        }
        return behaviour.answer(c);
    }

    public static List<Call> calls() {
        synchronized (calls) {
            return new ArrayList<>(calls);
        }
    }

    public static void clearCalls() {
        synchronized (calls) {
            calls.clear();
        }
    }

    /** Loads the library named by the system property, if any; true when it is loaded. */
    public static boolean loadConfiguredLibrary() {
        String path = System.getProperty(LIBRARY_PROPERTY);
        return path != null && !path.isEmpty() && loadLibrary(path);
    }

    /** System.load: the JVM then binds GameHelper's native methods to the library's exports. */
    public static boolean loadLibrary(String path) {
        try {
            System.load(path);
            return true;
        } catch (UnsatisfiedLinkError | SecurityException e) {
            Natives.recordError("load " + path + ": " + e);
            return false;
        }
    }
}
