#pragma once
// The ways making a cabinet can fail, shared by the writer and its parts.

namespace pelio {

// Why the last call failed; the CLI turns it into its message, the packaging flow shows
// one message for all of them.
enum class ECabError {
  kNone,
  kNotCreated,         // AddFolder or Flush without a successful Create
  kBadDestination,     // empty cabinet file name, or its folder does not exist
  kCannotEnumerate,    // a folder of the tree could not be listed (or loops back on itself)
  kCannotReadFile,     // a source file could not be opened, stat'ed or read
  kNameNotEncodable,   // a name that is not valid text
  kNameTooLong,        // stored name over 255 bytes
  kTooManyFiles,       // over 65535 files
  kFolderTooLarge,     // over 65535 data blocks (about 2 GB of file data)
  kCabinetTooLarge,    // the cabinet file would exceed its largest size
  kNoFiles,            // nothing to write: extractors refuse a cabinet without files
  kFileChanged,        // a source file changed size between AddFolder and Flush
  kCannotWrite,        // the cabinet (or its temporary file) could not be written
  kCompressionFailed,  // zlib failed (out of memory)
  kCancelled,          // the cancel check asked to stop
};

}  // namespace pelio
