# Runs the read-barcodes example once on the sample image and checks that it printed each of the
# sample's barcodes with its format, text and four corners, and exited with 0.
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Dcom.zembrix.jni.library=${LIBRARY} -cp ${CLASSPATH}
          com.zembrix.examples.ReadBarcodes ${IMAGE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example exited with ${status}")
endif()
set(corner "\\(-?[0-9]+, -?[0-9]+\\)")
set(at "at ${corner} ${corner} ${corner} ${corner}")
foreach(expected
    "page 1: 4 barcodes"
    "QR_CODE \"https://zembrix.example/hello\" ${at}"
    "AZTEC \"ZEMBRIX-AZTEC-0042\" ${at}"
    "CODE_128 \"CODE128-SAMPLE\" ${at}"
    "EAN_13 \"5901234123457\" ${at}")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "missing from the output: ${expected}")
  endif()
endforeach()
