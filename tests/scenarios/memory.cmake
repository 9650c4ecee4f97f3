# Native memory that the collector does not see: forgotten objects holding large images, in child
# JVMs whose peak resident size is read.
zembrix_junit_suite(memory PACKAGE com.zembrix.memory)
