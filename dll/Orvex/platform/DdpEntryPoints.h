// The entry points of the vendor symbol library, in binding order, each once with its C prototype.
// X(use, result, name, parameters): use is CALLED for the entry points the system calls and BOUND for
// those it only requires to be present. Everything that names an entry point is generated from here.
#pragma once

#include "DdpTypes.h"

// Expands a caller-supplied macro once per library function, so the pointer typedefs, the table
// slots and the name strings all come from one list in one order. The third row, for instance,
// yields the type ddp__terminate_fn, the third slot and kDdpEntryPointNames[2], so adding,
// dropping or moving a row shifts slots and names together, and a changed row count must be
// matched in the static_assert on 169. Parameter lists stay in parentheses so that their commas
// pass as one macro argument. Lookup is by name and casts the address, so neither compiler nor
// loader notices a prototype that differs from the library's.
#define ORVEX_DDP_ENTRY_POINTS(X)                                                                     \
  X(CALLED, int, ddp__initialize, (void))                                                            \
  X(BOUND, int, ddp__version, (istr__string version))                                                \
  X(CALLED, int, ddp__terminate, (void))                                                             \
  X(CALLED, int, ddp__error_handling, (int mode, int flags))                                         \
  X(CALLED, int, ddp__get_status_message, (istr__string message))                                    \
  X(BOUND, int, ddp__init_sheet_file_info, (void *info))                                             \
  X(BOUND, int, ddp__init_schem_reg_info, (void *info))                                              \
  X(BOUND, int, ddp__open_sheet, (void *info, int mode, ddp__object *sheet))                         \
  X(BOUND, int, ddp__create_sheet, (void *info, ddp__object *sheet))                                 \
  X(BOUND, int, ddp__get_schematic_registration, (ddp__object *sheet, void *info))                   \
  X(BOUND, int, ddp__close_sheet, (ddp__object *sheet, void *info))                                  \
  X(BOUND, int, ddp__quit_sheet, (ddp__object *sheet))                                               \
  X(CALLED, int, ddp__init_symbol_file_info, (ddp__symbol_file_info *info))                          \
  X(CALLED, int, ddp__init_symbol_reg_info, (ddp__symbol_reg_info *info))                            \
  X(CALLED, int, ddp__open_symbol, (ddp__symbol_file_info *info, int mode, ddp__object *symbol))     \
  X(BOUND, int, ddp__open_symbol_from_instance, (ddp__object *instance, int mode, ddp__object *symbol)) \
  X(CALLED, int, ddp__create_symbol,                                                                 \
    (ddp__symbol_file_info *info, ddp__coord_info *coord, ddp__object *symbol))                      \
  X(BOUND, int, ddp__get_symbol_registration, (ddp__object *symbol, ddp__symbol_reg_info *info))     \
  X(CALLED, int, ddp__close_symbol, (ddp__object *symbol, ddp__symbol_reg_info *info))               \
  X(CALLED, int, ddp__quit_symbol, (ddp__object *symbol))                                            \
  X(CALLED, int, ddp__get_symbols_under_component, (const char *component, ddp__string_array *names)) \
  X(BOUND, int, ddp__get_schematics_under_component,                                                 \
    (const char *component, ddp__string_array *names))                                               \
  X(BOUND, int, ddp__get_sheets_under_schematic, (const char *schematic, ddp__string_array *names))  \
  X(BOUND, int, ddp__read_location_map, (const char *path))                                          \
  X(BOUND, int, ddp__change_loc_map_entry, (const char *name, const char *value))                    \
  X(CALLED, int, ddp__init_coord_info, (ddp__coord_info *info))                                      \
  X(BOUND, int, ddp__init_text_attr, (ddp__text_attr *attr))                                         \
  X(CALLED, int, ddp__init_grid_info, (ddp__grid_info *info))                                        \
  X(BOUND, int, ddp__init_pin_info, (ddp__pin_info *info))                                           \
  X(BOUND, int, ddp__init_panel_info, (void *info))                                                  \
  X(BOUND, int, ddp__init_instance_info, (void *info))                                               \
  X(BOUND, int, ddp__init_reference, (ddp__object *reference))                                       \
  X(CALLED, int, ddp__init_prop_info, (ddp__property_info *info))                                    \
  X(CALLED, int, ddp__init_point_info, (int capacity, ddp__point_info *list))                        \
  X(CALLED, int, ddp__delete_point_info, (ddp__point_info *list))                                    \
  X(CALLED, int, ddp__init_string_array, (int capacity, ddp__string_array *array))                   \
  X(BOUND, int, ddp__append_string, (ddp__string_array *array, const char *text))                    \
  X(CALLED, int, ddp__delete_string_array, (ddp__string_array *array))                               \
  X(CALLED, int, ddp__init_polyline_info, (ddp__polyline_info *info))                                \
  X(BOUND, int, ddp__init_polygon_info, (ddp__polygon_info *info))                                   \
  X(BOUND, int, ddp__init_rect_info, (ddp__rect_info *info))                                         \
  X(CALLED, int, ddp__init_text_info, (ddp__text_info *info))                                        \
  X(CALLED, int, ddp__init_dot_info, (ddp__dot_info *info))                                          \
  X(BOUND, int, ddp__init_comment_info, (void *info))                                                \
  X(CALLED, int, ddp__get_coord_info, (ddp__object *symbol, ddp__coord_info *info))                  \
  X(BOUND, int, ddp__transform_location, (ddp__object *object, ddp__location *location))            \
  X(CALLED, int, ddp__get_grid_info, (ddp__object *symbol, ddp__grid_info *info))                    \
  X(BOUND, int, ddp__set_grid_info, (ddp__object *symbol, ddp__grid_info *info))                     \
  X(CALLED, int, ddp__get_dot_setup, (ddp__object *symbol, ddp__dot_info *info))                     \
  X(CALLED, int, ddp__setup_dot, (ddp__object *symbol, ddp__dot_info *info))                         \
  X(BOUND, int, ddp__setup_panel_scan, (ddp__object *sheet, ddp__scan *scan))                        \
  X(BOUND, int, ddp__add_panel, (ddp__object *sheet, void *info, ddp__object *panel))                \
  X(BOUND, int, ddp__delete_all, (ddp__object *sheet))                                               \
  X(BOUND, int, ddp__delete_panel, (ddp__object *panel))                                             \
  X(BOUND, int, ddp__get_panel_info, (ddp__object *panel, void *info))                               \
  X(BOUND, int, ddp__delete_parameter, (ddp__object *object, const char *name))                      \
  X(BOUND, int, ddp__set_parameter, (ddp__object *object, const char *name, const char *value))     \
  X(BOUND, int, ddp__perform_check, (ddp__object *object, int what))                                 \
  X(BOUND, int, ddp__add_to_check_property_filter, (const char *name))                               \
  X(BOUND, int, ddp__remove_from_check_property_filter, (const char *name))                          \
  X(BOUND, int, ddp__clear_check_property_filter, (void))                                            \
  X(BOUND, int, ddp__check_property_filter_filters_out, (const char *name))                          \
  X(BOUND, int, ddp__setup_check_type, (int type, int on))                                           \
  X(BOUND, int, ddp__resolve_soft_paths, (int on))                                                   \
  X(BOUND, int, ddp__set_overlap_pin_connect, (int on))                                              \
  X(BOUND, int, ddp__passed_check, (ddp__object *object))                                            \
  X(CALLED, int, ddp__scan_next, (ddp__object *reference, ddp__scan *scan))                          \
  X(CALLED, int, ddp__scan_next_graphical, (ddp__gfx_reference *reference, ddp__scan *scan))         \
  X(BOUND, int, ddp__quit_scan, (ddp__scan *scan))                                                   \
  X(CALLED, int, ddp__setup_area_scan, (ddp__object *symbol, double box[4], ddp__scan *scan))        \
  X(BOUND, int, ddp__get_by_handle, (ddp__object *symbol, const char *handle, ddp__object *object)) \
  X(BOUND, int, ddp__setup_frame_scan, (ddp__object *sheet, ddp__scan *scan))                        \
  X(BOUND, int, ddp__add_frame, (ddp__object *sheet, void *info, ddp__object *frame))                \
  X(BOUND, int, ddp__get_frame_info, (ddp__object *frame, void *info))                               \
  X(BOUND, int, ddp__setup_nested_item_scan, (ddp__object *item, ddp__scan *scan))                   \
  X(BOUND, int, ddp__setup_instance_scan, (ddp__object *sheet, ddp__scan *scan))                     \
  X(BOUND, int, ddp__get_instance_info, (ddp__object *instance, void *info))                         \
  X(BOUND, int, ddp__get_instance_type, (ddp__object *instance, int *type))                          \
  X(BOUND, int, ddp__get_implicit_rip_orientation, (ddp__object *rip, int *orientation))             \
  X(BOUND, int, ddp__get_instance_scale, (ddp__object *instance, double *scale))                     \
  X(BOUND, int, ddp__scale_instance, (ddp__object *instance, double scale))                          \
  X(BOUND, int, ddp__add_instance, (ddp__object *sheet, void *info, ddp__object *instance))          \
  X(BOUND, int, ddp__add_implicit_rip, (ddp__object *sheet, void *info, ddp__object *rip))           \
  X(BOUND, int, ddp__connect_all, (ddp__object *sheet))                                              \
  X(BOUND, int, ddp__setup_net_scan, (ddp__object *sheet, ddp__scan *scan))                          \
  X(BOUND, int, ddp__external_net, (ddp__object *net))                                               \
  X(BOUND, int, ddp__global_net, (ddp__object *net))                                                 \
  X(BOUND, int, ddp__setup_vertex_scan, (ddp__object *net, ddp__scan *scan))                         \
  X(BOUND, int, ddp__get_vertex_info, (ddp__object *vertex, ddp__location *location))               \
  X(BOUND, int, ddp__setup_segment_scan, (ddp__object *net, ddp__scan *scan))                        \
  X(BOUND, int, ddp__add_segment, (ddp__object *sheet, ddp__location *from, ddp__location *to))     \
  X(BOUND, int, ddp__add_segment_by_ref, (ddp__object *from, ddp__object *to, ddp__object *segment)) \
  X(BOUND, int, ddp__add_vertex, (ddp__object *sheet, ddp__location *location, ddp__object *vertex)) \
  X(BOUND, int, ddp__get_segment_ends, (ddp__object *segment, ddp__object *from, ddp__object *to))  \
  X(BOUND, int, ddp__setup_pin_scan, (ddp__object *object, ddp__scan *scan))                         \
  X(CALLED, int, ddp__get_pin_info, (ddp__object *item, ddp__pin_info *info))                        \
  X(CALLED, int, ddp__add_pin,                                                                       \
    (ddp__object *symbol, ddp__location *location, ddp__property_info *first, ddp__object *pin))     \
  X(CALLED, int, ddp__setup_property_scan, (ddp__object *owner, ddp__scan *scan))                    \
  X(BOUND, int, ddp__find_property, (ddp__object *owner, const char *name, ddp__object *property))  \
  X(BOUND, int, ddp__property_object, (ddp__object *property, ddp__object *owner))                   \
  X(CALLED, int, ddp__get_property_info, (ddp__object *property, ddp__property_info *info))          \
  X(CALLED, int, ddp__add_property,                                                                  \
    (ddp__object *owner, ddp__property_info *info, ddp__object *property))                           \
  X(BOUND, int, ddp__change_prop_value, (ddp__object *property, const char *value))                  \
  X(BOUND, int, ddp__unprotect, (ddp__object *property))                                             \
  X(BOUND, int, ddp__protect, (ddp__object *property))                                               \
  X(BOUND, int, ddp__unprotect_all, (ddp__object *owner))                                            \
  X(BOUND, int, ddp__is_protected, (ddp__object *property))                                          \
  X(BOUND, int, ddp__delete_property, (ddp__object *property))                                       \
  X(BOUND, int, ddp__create_edit_set, (ddp__object *set))                                            \
  X(BOUND, int, ddp__delete_edit_set, (ddp__object *set))                                            \
  X(BOUND, int, ddp__add_to_edit_set, (ddp__object *set, ddp__object *object))                       \
  X(BOUND, int, ddp__remove_from_edit_set, (ddp__object *set, ddp__object *object))                  \
  X(BOUND, int, ddp__object_in_edit_set, (ddp__object *set, ddp__object *object))                    \
  X(BOUND, int, ddp__setup_edit_set_scan, (ddp__object *set, ddp__scan *scan))                       \
  X(BOUND, int, ddp__delete, (ddp__object *object))                                                  \
  X(BOUND, int, ddp__move, (ddp__object *object, double dx, double dy))                              \
  X(BOUND, int, ddp__copy, (ddp__object *object, double dx, double dy, ddp__object *copy))           \
  X(BOUND, int, ddp__flip, (ddp__object *object, int axis))                                          \
  X(BOUND, int, ddp__rotate, (ddp__object *object, int rotation))                                    \
  X(BOUND, int, ddp__get_instance, (ddp__object *object, ddp__object *instance))                     \
  X(BOUND, int, ddp__get_net, (ddp__object *object, ddp__object *net))                               \
  X(BOUND, int, ddp__get_vertex, (ddp__object *object, ddp__object *vertex))                         \
  X(BOUND, int, ddp__get_diagram, (ddp__object *object, ddp__object *diagram))                       \
  X(BOUND, int, ddp__setup_comment_scan, (ddp__object *object, ddp__scan *scan))                     \
  X(BOUND, int, ddp__get_comment_info, (ddp__object *comment, void *info))                           \
  X(BOUND, int, ddp__set_body_comment, (ddp__object *object, int on))                                \
  X(CALLED, int, ddp__set_symbol_origin, (ddp__object *symbol, ddp__location *origin))               \
  X(CALLED, int, ddp__get_symbol_origin, (ddp__object *symbol, ddp__location *origin))               \
  X(CALLED, int, ddp__setup_graphics_scan, (ddp__object *item, ddp__scan *scan))                     \
  X(BOUND, int, ddp__add_line,                                                                       \
    (ddp__object *symbol, ddp__polyline_info *attrs, ddp__location *from, ddp__location *to,         \
     ddp__object *item))                                                                             \
  X(CALLED, int, ddp__add_arc,                                                                       \
    (ddp__object *symbol, ddp__polyline_info *attrs, ddp__arc_info *arc, ddp__object *item))         \
  X(CALLED, int, ddp__add_circle,                                                                    \
    (ddp__object *symbol, ddp__polygon_info *attrs, ddp__circle_info *circle, ddp__object *item))    \
  X(CALLED, int, ddp__add_polyline,                                                                  \
    (ddp__object *symbol, ddp__polyline_info *attrs, ddp__point_info *points, ddp__object *item))    \
  X(CALLED, int, ddp__add_polygon,                                                                   \
    (ddp__object *symbol, ddp__polygon_info *attrs, ddp__point_info *points, ddp__object *item))     \
  X(CALLED, int, ddp__add_rectangle, (ddp__object *symbol, ddp__rect_info *rect, ddp__object *item)) \
  X(CALLED, int, ddp__add_text, (ddp__object *symbol, ddp__text_info *text, ddp__object *item))      \
  X(CALLED, int, ddp__add_dot, (ddp__object *symbol, ddp__location *location, ddp__object *item))    \
  X(CALLED, int, ddp__get_graphic_type, (ddp__gfx_reference *reference, int *type))                  \
  X(CALLED, int, ddp__get_arc_info,                                                                  \
    (ddp__gfx_reference *reference, ddp__arc_info *arc, ddp__polyline_info *attrs))                  \
  X(CALLED, int, ddp__get_circle_info,                                                               \
    (ddp__gfx_reference *reference, ddp__circle_info *circle, ddp__polygon_info *attrs))             \
  X(CALLED, int, ddp__get_line_info,                                                                 \
    (ddp__gfx_reference *reference, ddp__location *from, ddp__location *to,                          \
     ddp__polyline_info *attrs))                                                                     \
  X(CALLED, int, ddp__get_polyline_info,                                                             \
    (ddp__gfx_reference *reference, ddp__polyline_info *attrs, ddp__point_info *points))             \
  X(CALLED, int, ddp__get_polygon_info,                                                              \
    (ddp__gfx_reference *reference, ddp__polygon_info *attrs, ddp__point_info *points))              \
  X(CALLED, int, ddp__get_rectangle_info, (ddp__gfx_reference *reference, ddp__rect_info *rect))     \
  X(CALLED, int, ddp__get_text_info, (ddp__gfx_reference *reference, ddp__text_info *text))          \
  X(CALLED, int, ddp__get_dot_info, (ddp__gfx_reference *reference, ddp__location *location))        \
  X(BOUND, int, ddp__get_graphics_extent, (ddp__gfx_reference *reference, double box[4]))            \
  X(CALLED, int, ddp__get_item_extent, (ddp__object *item, double box[4]))                           \
  X(BOUND, int, ddp__reference_equal, (ddp__object *first, ddp__object *second))                     \
  X(CALLED, int, ddp__reference_type, (ddp__object *reference))                                      \
  X(CALLED, int, ddp__get_hard_path_name, (istr__string soft, istr__string hard))                    \
  X(BOUND, int, ddp__get_soft_path_name, (istr__string hard, istr__string soft))                     \
  X(BOUND, int, ddp__format, (istr__string text, const char *format))                                \
  X(CALLED, int, istr__new, (istr__string * string))                                                 \
  X(CALLED, int, istr__delete, (istr__string * string))                                              \
  X(BOUND, int, istr__new_from_static, (istr__string * string, const char *text))                    \
  X(BOUND, int, istr__length, (istr__string string))                                                 \
  X(BOUND, int, istr__up_case, (istr__string string))                                                \
  X(BOUND, int, istr__lower_case, (istr__string string))                                             \
  X(CALLED, const char *, istr__c_string, (istr__string string))                                     \
  X(BOUND, int, istr__copy, (istr__string from, istr__string to))                                    \
  X(BOUND, int, istr__copy_into_static, (istr__string string, char *buffer, int size))               \
  X(CALLED, int, istr__copy_from_static, (const char *text, istr__string string))                    \
  X(BOUND, int, istr__append_char, (istr__string string, char character))                            \
  X(BOUND, int, istr__append_static, (istr__string string, const char *text))                        \
  X(BOUND, int, istr__append, (istr__string string, istr__string tail))                              \
  X(BOUND, int, istr__is_equal, (istr__string first, istr__string second))                           \
  X(BOUND, int, istr__compare, (istr__string first, istr__string second))                            \
  X(BOUND, int, istr__compare_to_static, (istr__string string, const char *text))

// Test controls of the stand-in library, exported beside the entry points and never bound.
#define ORVEX_DDP_TEST_CONTROLS(X)                                                                   \
  X(CONTROL, void, ddpsim_fail, (const char *entry, int status, int nth))                            \
  X(CONTROL, int, ddpsim_calls, (const char *entry))                                                 \
  X(CONTROL, void, ddpsim_reset, (void))                                                             \
  X(CONTROL, int, ddpsim_live_objects, (const char *kind))
