// Loads the resource catalogue from a manifest. The manifest fixes the catalogue order:
//
//   manifest.json   {"files": ["records/items.json", "sprites/carrot.svg", ...]}
//
// Paths are relative to the manifest's folder. A ".json" file is an asset file; any other file
// goes to the file loader registered for its extension (ContentTypes::RegisterFileLoader; the
// drawing module registers ".svg" and ".png"), which names its assets after the file's stem.
// An asset file lists entries, each one or more assets, in order:
//
//   {"assets": [
//     {"kind": "record", "type": "Item", "name": "CarrotItem", "fields": {"Name": "Морковь"}},
//     {"kind": "template", "name": "Carrot", "components": [...], "children": [...]},
//     {"kind": "sprite", ...}        (any kind registered with RegisterEntryLoader)
//   ]}
//
// A record entry names its record type and its asset name; its fields are read through the
// record's field list (JsonFieldReader.hpp: a plain string handle names a template). A template
// entry is a scene-object tree (ObjectTreeReader.hpp), named after its root; its handles name
// objects of the same file by path ("Carrot/Stage1") or templates ({"template": "Bed"}).
// Handles to templates and asset names are resolved once every file is read, so entries may
// point forward. The first failure stops the load and says which file, entry and field.
#pragma once

#include <filesystem>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/ContentTypes.hpp"
#include "engine/assets/LoadResult.hpp"

namespace engine {

// Appends the manifest's assets to `catalogue` (which should be empty). On failure the catalogue
// holds what was read before the failure and should not be used.
LoadResult LoadCatalogue(const std::filesystem::path& manifest, const ContentTypes& types,
                         Catalogue& catalogue);

}  // namespace engine
