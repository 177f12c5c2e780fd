package tileduel.shell;

/**
 * How one phone's video-call signals reach another's: "call", "accept",
 * "reject" and "hangup", each from one user id to another with the call type.
 * The message server carries them between processes; LocalSwitchboard
 * connects phones of one JVM.
 */
public interface CallLink {
    void send(String to, String from, String signal, int callType);
}
