# The test command builds everything twice (as built normally and under the
# sanitizers), mostly on two cores, so the builds are most of its time. A lean build
# changes nothing the program does and makes them quicker:
#   - debug information as line tables only: every backtrace and sanitizer report
#     still names the file and line, and the compiler writes a fraction of the data;
#   - the tests' own code at -O1 where the build optimizes: what they test is built
#     as configured, and test code, mostly GoogleTest's macros, costs about half as
#     much to compile as at -O2;
#   - the gold linker where the toolchain has it, about twice as quick as the default
#     on these large test programs.
option(DASHWREN_LEAN_BUILD "Quicker build for a test run: line tables only, the tests' own code at -O1, gold" OFF)

if(DASHWREN_LEAN_BUILD)
    # After the build type's -g, so this is the one that counts.
    add_compile_options(-g1)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=gold DW_LINKER_GOLD)
    if(DW_LINKER_GOLD)
        add_link_options(-fuse-ld=gold)
    endif()
endif()

# The compile options of a test program's own files (and of the tests' precompiled
# headers, which must be compiled as they are).
function(dw_lean_test_code target)
    if(DASHWREN_LEAN_BUILD)
        target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)
    endif()
endfunction()
