# What the companions need beyond the standard library: hoskel::sqlite and hoskel::asio.
find_package(Threads REQUIRED)

if(HOSKEL_SQLITE_AMALGAMATION)
  add_library(hoskel_sqlite STATIC ${HOSKEL_SQLITE_AMALGAMATION}/sqlite3.c)
  target_include_directories(hoskel_sqlite SYSTEM PUBLIC ${HOSKEL_SQLITE_AMALGAMATION})
  target_compile_definitions(hoskel_sqlite PRIVATE SQLITE_OMIT_LOAD_EXTENSION)
  target_compile_options(hoskel_sqlite PRIVATE -O2 -w)
  set_target_properties(hoskel_sqlite PROPERTIES C_EXTENSIONS ON)
else()
  find_package(SQLite3 REQUIRED)
  add_library(hoskel_sqlite INTERFACE)
  target_link_libraries(hoskel_sqlite INTERFACE SQLite::SQLite3)
endif()
add_library(hoskel::sqlite ALIAS hoskel_sqlite)

# Asio is only headers, so the host's copy serves a cross build too. It is reached through links,
# because the folder that holds it also holds the host's C library.
find_path(HOSKEL_ASIO_FOLDER asio.hpp PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/asio)
file(CREATE_LINK ${HOSKEL_ASIO_FOLDER}/asio ${PROJECT_BINARY_DIR}/asio/asio SYMBOLIC)
add_library(hoskel_asio INTERFACE)
target_include_directories(hoskel_asio SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/asio)
# Each of our loops has one thread, and its queue's mutex orders all that other threads hand it. The
# further fences around handlers add nothing to that, and ThreadSanitizer can't follow them.
target_compile_definitions(hoskel_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED
                                                 ASIO_DISABLE_FENCED_BLOCK)
target_link_libraries(hoskel_asio INTERFACE Threads::Threads $<$<BOOL:${WIN32}>:ws2_32 mswsock>)
add_library(hoskel::asio ALIAS hoskel_asio)
