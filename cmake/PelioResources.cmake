# The string table and the text templates are compiled into the core library.
add_executable(pelio_embed ${PROJECT_SOURCE_DIR}/tools/embed/embed.cpp)

set(PELIO_GEN_DIR ${PROJECT_BINARY_DIR}/generated)
# Each table of resources/strings holds the Chinese texts, its twin in en/ the English
# ones; fixed/ holds the texts that files carry, the same in every language. The embed
# tool refuses a table without its twin, or a key without both texts.
file(GLOB PELIO_STRING_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/strings/*.tsv)
file(GLOB PELIO_ENGLISH_STRING_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/strings/en/*.tsv)
file(GLOB PELIO_FIXED_STRING_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/strings/fixed/*.tsv)
set(PELIO_STRING_ARGS)
foreach(f IN LISTS PELIO_FIXED_STRING_FILES)
  list(APPEND PELIO_STRING_ARGS --fixed ${f})
endforeach()
list(APPEND PELIO_STRING_ARGS ${PELIO_STRING_FILES})
file(GLOB PELIO_TEMPLATE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/templates/*)

