/*
 * Ties a picture to a resource id for its whole life: destruction releases the id, and replacing
 * the pixels raises the version under the same id.
 */
#include "engine/render/texture.h"

#include <utility>

namespace eng {

TextureRef Texture::create(Image image, TextureSettings settings) {
    return std::make_shared<Texture>(std::move(image), settings);
}

Texture::Texture(Image image, TextureSettings settings)
    : id_(newResourceId()), image_(std::move(image)), settings_(settings) {}

Texture::~Texture() { releaseResourceId(id_); }

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

} // namespace eng
