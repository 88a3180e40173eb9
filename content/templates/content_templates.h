// The game's templates built in code, registered by name in a world's template library:
// "Car", "PoliceCar", "Coin", "Key", "Tree", "Pine", "Bush", "Rock", "House" and a sign
// per icon ("Sign/arrowLeft", ...). Level templates use the same builders directly, with
// the placement and parameters of their file.
#pragma once

#include "engine/core/template.h"

namespace Zorvan::Content {

void RegisterContentTemplates(engine::TemplateLibrary& library);

}  // namespace Zorvan::Content
