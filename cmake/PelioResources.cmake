# The string table and the text templates are compiled into the core library.
add_executable(pelio_embed ${PROJECT_SOURCE_DIR}/tools/embed/embed.cpp)

set(PELIO_GEN_DIR ${PROJECT_BINARY_DIR}/generated)
file(GLOB PELIO_STRING_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/strings/*.tsv)
file(GLOB PELIO_TEMPLATE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/templates/*)

