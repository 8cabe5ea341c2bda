/*
 * Builds a remote-control record from its class and attribute only.
 */
#include "engine/core/ClientMessage.h"

CClientMessage::CClientMessage(int32_t classId, int32_t attribute) : m_classId(classId), m_attribute(attribute) {}
