// The error codes that the built-in engine leaves on a database, next to
// its message, when a statement or a table operation fails.  Images read
// them through ErrorCode and may test for particular values, so the numbers
// are fixed; 0 means no error.
#pragma once

namespace zv::db {

// Codes of the SQL layer: what is wrong with the statement.
enum SqlErrorCode : int {
  kSyntaxError = 200,          // the messages that begin "Expecting" or "Expected"
  kInvalidName = 201,          // an invalid name or an unsupported construct
  kUnknownTable = 202,         // a table that does not exist
  kValidationError = 203,      // the resolved statement failed its own check
  kAmbiguousColumn = 205,      // a column found in more than one table
  kUnknownColumn = 206,        // a column found in none, or a table without columns
  kMismatchedColumns = 208,    // INSERT lists of different lengths, an UPDATE column not in the table
};

// Codes of the storage layer: what the tables refused or could not do.
enum StorageErrorCode : int {
  kTableExists = 2000,         // CREATE TABLE of a name already taken
  kStorageFailure = 2001,      // the file, a temporary file or the catalog failed
  kUnsupportedType = 2002,     // a column type that tables cannot hold
  kInvalidRequest = 2003,      // unknown table or column, NotNull violation, bad date or time text, no row
  kBlobFailure = 2004,         // a long value could not be written or read
  kPrimaryKeyViolation = 2005, // a second live row with the same key
  kDataTooLong = 2006,         // a record of 8,175 bytes or more
};

}  // namespace zv::db
