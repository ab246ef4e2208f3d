package android.app;

/** Stands in for the platform's activity class, which the desktop has not got. */
public class Activity {}
