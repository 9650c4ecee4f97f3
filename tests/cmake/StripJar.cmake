cmake_minimum_required(VERSION 3.25)
# Copies a jar without one entry: -DJAR -DINPUT -DOUTPUT -DREMOVE -DWORK
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${JAR} xf ${INPUT} WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${WORK}/${REMOVE})
execute_process(COMMAND ${JAR} cf ${OUTPUT} -C ${WORK} . COMMAND_ERROR_IS_FATAL ANY)
