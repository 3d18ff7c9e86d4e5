#include "base/hash_name.h"
// HashName is constexpr and lives in the header; this unit keeps the table's
// compile-time checks in the library build.
