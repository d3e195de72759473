# The scenario driver's exit codes as a caller sees them: 0 when every line holds, 1 with the line
# number, the line and the difference, 2 for a script that cannot be read or parsed or a --store
# that is no store.
# Needs -DTORNEVIK=<binary> -DDIR=<this folder>.
function(expect_run script status pattern)
    execute_process(COMMAND ${TORNEVIK} --headless --script ${script}
                            --server http://127.0.0.1:9 --graph http://127.0.0.1:9 ${ARGN}
                    RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT got EQUAL status)
        message(FATAL_ERROR "${script}: exit ${got}, expected ${status}\n${out}${err}")
    endif()
    if(NOT "${err}" MATCHES "${pattern}")
        message(FATAL_ERROR "${script}: the output does not match \"${pattern}\":\n${err}")
    endif()
endfunction()

expect_run(${DIR}/failing.scn 1 "line 4: expect state StateMenu\n .*StateIntro")
expect_run(${DIR}/unparsable.scn 2 "wait")
expect_run(${DIR}/out-of-range.scn 2 "line 2: wait 1e300")
expect_run(${DIR}/no-such-script.scn 2 "no-such-script.scn")
# A folder named as the store is refused and left as it is.
expect_run(${DIR}/failing.scn 2 "cannot use ${DIR} as the store: it is a folder" --store ${DIR})
# A sysfs folder that is not one, and an IIO device that is not there, are named and refused.
expect_run(${DIR}/failing.scn 2 "/no/such/iio, which is not a folder" --sensor iio --iio-root /no/such/iio)
expect_run(${DIR}/failing.scn 2 "no IIO accelerometer named \"mma8452\" under ${DIR}" --sensor iio:mma8452
           --iio-root ${DIR})
# Readings are injected only while no --sensor replaced them.
expect_run(${DIR}/accel-with-sensor.scn 1 "line 3: accel 0.5\n .*injected only without --sensor" --sensor keyboard)
