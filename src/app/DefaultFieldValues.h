#pragma once

namespace q3 {

class FieldValueStore;

// The values a new document set starts with (start-up and New): "未定" for the
// root page's S000032, and the usual building equipment for item 028 of the
// fourth face and item 007 of its Osaka edition, buildings 1 to 8. Added
// straight into the store in this order; an id already held is left as it is.
void SeedDefaultFieldValues(FieldValueStore& data);

} // namespace q3
