# What holds for everything that is compiled or linked here.
set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# Programs are compiled as libraries are, so that one precompiled header suits both.
set(CMAKE_CXX_COMPILE_OPTIONS_PIE ${CMAKE_CXX_COMPILE_OPTIONS_PIC})
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Programs lie in bin/ and libraries in lib/ (on Windows in bin/ too), in the build tree as in an
# installed one, so each finds the others unaided.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_INSTALL_RPATH $ORIGIN/../lib)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)

# Exceptions carry the name of the file that threw them: keep the builder's folders out of it.
add_compile_options(-Wall -Wextra -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

if(WIN32)
  set(HOSKEL_SYSTEM windows)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOGDI NOMINMAX _WIN32_WINNT=0x0601)

  # Exceptions cross between the DLLs, so all of them use the one shared C++ runtime.
  foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND HOSKEL_RUNTIME_DLLS ${path})
  endforeach()
  file(COPY ${HOSKEL_RUNTIME_DLLS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
else()
  set(HOSKEL_SYSTEM posix)
endif()

if(HOSKEL_SANITIZERS)
  add_compile_options(-fsanitize=${HOSKEL_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${HOSKEL_SANITIZERS})
endif()
if(HOSKEL_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
