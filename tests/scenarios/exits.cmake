# Exit while capturing: child JVMs that call System.exit while sixteen workers capture.
zembrix_junit_suite(exit_while_capturing PACKAGE com.zembrix.exits)
