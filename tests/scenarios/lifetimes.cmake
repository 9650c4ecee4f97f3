# Lifetimes of what the SDK calls back: a table of what a callback does to itself, its router and
# its adapter; registrations racing on eight threads; failed starts.
zembrix_junit_suite(lifetimes PACKAGE com.zembrix.lifetimes)
