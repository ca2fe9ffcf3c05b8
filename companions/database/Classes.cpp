/*
 * Holds the schema of the stored objects as constant tables, with lookups over them. FindClass
 * takes a class id to its entry in kClasses, and findProperty then searches that entry's own
 * properties and after them those of its base. A property that refers to other objects carries the
 * id of their class, not a pointer to its entry, so classes can refer to each other in a circle.
 * The tables are constants with static storage, so the pointers handed out stay valid while the
 * library is loaded, and concurrent lookups need no lock.
 */
#include "database/Classes.h"

#include "interfaces/QcsSchema.h"

namespace kq::database {
namespace {

using namespace schema;

// Process, Folder and Monad reach these through their base, so their own tables leave them out.
// The parent and the children are given as Node, a target that an object of a derived class also
// meets by isA.
constexpr Property kNodeProperties[] = {{Node::kText06},
                                        {Node::kParent, &Node::kClass},
                                        {Node::kChildren, &Node::kClass},
                                        {Node::kName},
                                        {Node::kACL}};

constexpr Property kProcessProperties[] = {{Process::kMachineA},
                                           {Process::kDatabaseFolderA},
                                           {Process::kOption},
                                           {Process::kText0E},
                                           {Process::kRunning},
                                           {Process::kFlagA},
                                           {Process::kDatabaseProduct},
                                           {Process::kDatabaseNameA},
                                           {Process::kMachineB},
                                           {Process::kDatabaseNameB},
                                           {Process::kDatabaseFolderB},
                                           {Process::kFlagB},
                                           {Process::kTime},
                                           {Process::kAttributes}};

constexpr Property kMonadProperties[] = {{Monad::kClassName},
                                         {Monad::kConnections, &Connection::kClass},
                                         {Monad::kAttributes},
                                         {Monad::kValue0E}};

// Project has no base, so nothing comes to it from Node and it has to list its own name and ACL.
constexpr Property kProjectProperties[] = {{Project::kSettings, &ClassConfiguration::kClass},
                                           {Project::kMachine},
                                           {Project::kDatabaseFolder},
                                           {Project::kSerialPorts, &SerialPort::kClass},
                                           {Project::kFlag0A},
                                           {Project::kProcesses, &Process::kClass},
                                           {Project::kActive},
                                           {Project::kName},
                                           {Project::kACL},
                                           {Project::kCredentials},
                                           {Project::kText10},
                                           {Project::kDatabaseName},
                                           {Project::kCredentials2}};

constexpr Property kClassProperties[] = {
    {Class::kName}, {Class::kFlags}, {Class::kText08}, {Class::kValue09}, {Class::kLibraryPath}};

constexpr Property kClassConfigurationProperties[] = {{ClassConfiguration::kName},
                                                      {ClassConfiguration::kValue}};

// The owner closes a circle: Monad::kConnections leads to this class, and kOwner leads back to
// Monad.
constexpr Property kConnectionProperties[] = {
    {Connection::kSource}, {Connection::kSinkPath}, {Connection::kOwner, &Monad::kClass}};

constexpr Property kSerialPortProperties[] = {{SerialPort::kPortType},
                                              {SerialPort::kModemInit},
                                              {SerialPort::kModemMonitorInit},
                                              {SerialPort::kModemDialPrefix},
                                              {SerialPort::kModemRetries},
                                              {SerialPort::kModemLocalResponse},
                                              {SerialPort::kModemWaitForConnect},
                                              {SerialPort::kModemPause},
                                              {SerialPort::kModemATHangup},
                                              {SerialPort::kModemGuardTime},
                                              {SerialPort::kModemEscapeSequence},
                                              {SerialPort::kModemHangupString},
                                              {SerialPort::kRadioCTSTimeout},
                                              {SerialPort::kRadioCTSAlarm},
                                              {SerialPort::kRadioRTSDelayOff},
                                              {SerialPort::kAlarmPriority},
                                              {SerialPort::kAlarmArea},
                                              {SerialPort::kAlarmLog},
                                              {SerialPort::kAlarmAckType},
                                              {SerialPort::kPortNumber},
                                              {SerialPort::kProjectName}};

// No property in these tables has this class as its target, so references lead out of it but not
// to it.
constexpr Property kDorvikProperties[] = {{Dorvik::kClasses, &Class::kClass},
                                          {Dorvik::kProjects, &Project::kClass},
                                          {Dorvik::kProcesses, &Process::kClass},
                                          {Dorvik::kACL}};

// Stands apart from kClasses because the derived entries need its address as their base. The first
// element of kClasses is a copy, so the Node that FindClass gives and the one that a base points
// to have different addresses. Compare ids, as isA does, and not pointers.
constexpr ObjectClass kNode{Node::kClass, nullptr, kNodeProperties, Node::kName};

// A class without an entry here is unknown to FindClass, even if a property names it as a target.
// The derived classes give Node::kName as their name property, which findProperty reaches through
// the base. kNoProperty marks a class whose objects have no name to be found by.
constexpr ObjectClass kClasses[] = {
    kNode,
    {Process::kClass, &kNode, kProcessProperties, Node::kName},
    {Folder::kClass, &kNode, {}, Node::kName},
    {Monad::kClass, &kNode, kMonadProperties, Node::kName},
    {Project::kClass, nullptr, kProjectProperties, Project::kName},
    {Class::kClass, nullptr, kClassProperties, Class::kName},
    {ClassConfiguration::kClass, nullptr, kClassConfigurationProperties, ClassConfiguration::kName},
    {Connection::kClass, nullptr, kConnectionProperties, kNoProperty},
    {SerialPort::kClass, nullptr, kSerialPortProperties, kNoProperty},
    {Dorvik::kClass, nullptr, kDorvikProperties, kNoProperty},
};

}  // namespace

// The class's own table comes first, so it would win over its base if both had the same id. For a
// Folder that table is empty: a search for Node::kName goes straight on to the base and ends at
// the fourth entry of kNodeProperties.
const Property* ObjectClass::findProperty(uint32_t propertyId) const {
  for (const Property& property : properties)
    if (property.id == propertyId) return &property;
  return base ? base->findProperty(propertyId) : nullptr;
}

const ObjectClass* FindClass(const vel::Guid& id) {
  for (const ObjectClass& objectClass : kClasses)
    if (objectClass.id == id) return &objectClass;
  return nullptr;
}

// Node is the only base in kClasses, so one comparison is enough. A class that becomes the base of
// another has to be added here, as nothing derives this answer from the table. An unknown id gives
// false.
bool HasDerivedClasses(const vel::Guid& id) { return id == kNode.id; }

}  // namespace kq::database
