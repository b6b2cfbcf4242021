// The precompiled header's own target needs one file to compile it with.
