// Tags kept as a dynamic property.
#include "Desktop/Framework/MCTags.h"

#include <QObject>
#include <QVariant>

namespace {
// Both functions share this property name; an unset property reads as an invalid QVariant, whose
// toInt gives 0.
constexpr const char* kTagProperty = "mqTag";
}

void MCSetTag(QObject* object, MQCommandID tag)
{
    if (object)
        object->setProperty(kTagProperty, tag);
}

MQCommandID MCGetTag(const QObject* object)
{
    return object ? object->property(kTagProperty).toInt() : 0;
}
