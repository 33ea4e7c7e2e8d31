// The host's Domain values: which code system an attribute code or a name is given in. A Domain
// is a plain int so that callers may pass the values as numbers.
#pragma once

typedef int Domain;

enum TqDomainValue {
  // The data model's own codes and names: pin types, port names, port maps.
  TqDomainModel = 0,
  // Names as they leave the data model: global signals, exported netlists and map files.
  TqDomainExternal = 1,
  // Attribute codes of the vendor symbol format: color, line width, justification, rotation.
  TqDomainMentor = 4
};
