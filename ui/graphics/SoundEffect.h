#pragma once

#include <string>

struct Mix_Chunk;

// One loaded sound: its name (the file name up to its last '.') and its
// samples, null when SDL_mixer could not decode the file or has not yet.
// The chunk is freed with the record.
class CSoundEffect
{
public:
    CSoundEffect(const std::string& name, Mix_Chunk* chunk);
    ~CSoundEffect();
    CSoundEffect(const CSoundEffect&) = delete;
    CSoundEffect& operator=(const CSoundEffect&) = delete;

    const std::string& GetName() const { return m_name; }
    Mix_Chunk* GetChunk() const { return m_chunk; }
    // Frees the samples held so far.
    void SetChunk(Mix_Chunk* chunk);

private:
    Mix_Chunk* m_chunk;
    std::string m_name;
};
