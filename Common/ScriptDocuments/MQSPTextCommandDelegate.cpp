/*
 * Anchors the delegate's virtual destructor, so deleting through a base pointer works.
 */
#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"

MQSPTextCommandDelegate::~MQSPTextCommandDelegate() = default;
