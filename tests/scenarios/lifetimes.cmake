# Lifetimes of what the SDK calls back: a table of what a callback does to itself, its router and
# its adapter; a table of races between callbacks and other threads; registrations racing on eight
# threads; failed starts; child JVMs that exit while callbacks run.
zembrix_junit_suite(lifetimes PACKAGE com.zembrix.lifetimes)
# A large block freed goes back to the system at once, so that a read of a freed image faults in the
# build without sanitizer too, instead of reading what reuses its memory.
set_property(TEST junit.lifetimes APPEND PROPERTY ENVIRONMENT "MALLOC_MMAP_THRESHOLD_=131072")
