package com.kvr.nativecode;

import java.util.ArrayList;
import java.util.List;
import org.koocheh.engine.PlayerActivity;

/**
 * A stand-in of the game's Android plug-in with the plug-in's own method names and parameter
 * types. Each call is written down as "Name(int 3, String \"text\")" for the test to read back.
 */
public class AndroidNative {
    private static final List<String> calls = new ArrayList<>();

    private static void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            Object arg = args[i];
            if (arg instanceof Integer) line.append("int ").append(arg);
            else if (arg instanceof String) line.append("String \"").append(arg).append('"');
            else line.append("null");
        }
        calls.add(line.append(')').toString());
    }

    public static void SendAPK(String packageName) { record("SendAPK", packageName); }
    public static void Rate(String link) { record("Rate", link); }
    public static void ShowToast(String str) {
        if ("throw".equals(str)) throw new IllegalStateException("no toast today");
        record("ShowToast", str);
    }
    public static void SendEmail(String to, String subject, String text) {
        record("SendEmail", to, subject, text);
    }
    public static void ResetTimer() { record("ResetTimer"); }
    public static void GetTimer() {
        record("GetTimer");
        PlayerActivity.sendMessage("AndroidBridge", "Log", "timer: 42 s");
    }
    public static void StartTimerService() { record("StartTimerService"); }
    public static void StopTimerService() { record("StopTimerService"); }
    public static void SetAlarm(int id, String title, String body, int sec) {
        record("SetAlarm", id, title, body, sec);
    }
    public static void CancenlAlarm(int id) { record("CancenlAlarm", id); }

    /** The calls so far, one a line, oldest first; the record starts again empty. */
    public static String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    /** Sends a message back to the game as the plug-in does. */
    public static void sendBack(String object, String method, String argument) {
        PlayerActivity.sendMessage(object, method, argument);
    }
}
