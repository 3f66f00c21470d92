// Compiles nothing: the target that holds it only makes a precompiled header.
