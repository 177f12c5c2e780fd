package tileduel.shell;

import java.util.Arrays;

/** One call of a shell method, as the native side made it. */
public final class Call {
    public final String className;
    public final String method;
    public final String signature;
    public final Object[] args;
    public final String thread;

    Call(String className, String method, String signature, Object[] args) {
        this.className = className;
        this.method = method;
        this.signature = signature;
        this.args = args.clone();
        this.thread = Thread.currentThread().getName();
    }

    /** The return type of the method: 'V', 'Z' or 'L' (text). */
    public char resultKind() {
        char k = signature.charAt(signature.indexOf(')') + 1);
        return k == '[' ? 'L' : k;
    }

    @Override
    public String toString() {
        return method + Arrays.deepToString(args);
    }
}
