/*
 * Holds a named sound's mixer chunk and frees it with Mix_FreeChunk when it is replaced or
 * destroyed.
 */
#include "ui/graphics/SoundEffect.h"

#include <SDL_mixer.h>

CSoundEffect::CSoundEffect(const std::string& name, Mix_Chunk* chunk) : m_chunk(chunk), m_name(name) {}

CSoundEffect::~CSoundEffect()
{
    SetChunk(nullptr);
}

void CSoundEffect::SetChunk(Mix_Chunk* chunk)
{
    // Passing the chunk already held keeps it rather than freeing it.
    if (m_chunk && m_chunk != chunk)
    {
        Mix_FreeChunk(m_chunk);
    }
    m_chunk = chunk;
}
