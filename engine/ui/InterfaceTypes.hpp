// Makes the interface's components known to scene and template files.
#pragma once

namespace engine {

class ContentTypes;

void RegisterInterfaceTypes(ContentTypes& types);

}  // namespace engine
