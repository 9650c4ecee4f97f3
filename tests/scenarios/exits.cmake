# Exit while capturing: child JVMs that call System.exit while sixteen workers capture.
zembrix_junit_suite(exit_while_capturing PACKAGE com.zembrix.exits)
# Child JVMs that exit while a router captures, with shutdown hooks of their own that stop, close
# and restart what captures, with fetching threads idling in the SDK, or with the heap exhausted.
zembrix_junit_suite(exit_hooks PACKAGE com.zembrix.exithooks)
