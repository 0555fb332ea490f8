// Whether two files hold exactly the same bytes.
//
// The comparison driver asks it before loading a block whose outcome depends
// on nothing but the records being equal: byte-identical files yield identical
// records, so such a block is known to match in full without building them.
// Reads quietly (no traces); a file that cannot be read is never the same.
#pragma once

#include <string>

bool Have_same_bytes(const std::string& name_a, const std::string& name_b);
