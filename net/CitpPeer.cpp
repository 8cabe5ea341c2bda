/*
 * Two peer records match when their reply fields match; heard times are ignored.
 */
#include "net/CitpPeer.h"

bool CCitpPeer::operator==(const CCitpPeer& other) const
{
    return m_label == other.m_label && m_version == other.m_version && m_os == other.m_os && m_ip == other.m_ip &&
           m_port == other.m_port;
}
