# PDF documents through the Java layer: damaged pages along every road that reads them, page trees
# that claim or name more pages than they hold, and pages past their bounds stopped or ending their
# renderer, in child JVMs whose wall time and peak memory are read from outside.
zembrix_junit_suite(pdf_documents PACKAGE com.zembrix.pdf)
# Well within the time of the JVM suites; a runaway that its children's caps catch takes longer.
set_tests_properties(junit.pdf_documents PROPERTIES TIMEOUT 600)
